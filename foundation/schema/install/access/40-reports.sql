-- Report work tables: rows computed for one report and thrown away afterwards, kept
-- apart by user (and computer). The statistics report rebuilds tabrelcli before each use.
CREATE TABLE tmp_apol_vencidas (
  ve_fantasia varchar(15),
  ve_cgc varchar(15),
  ve_usu_maquina varchar(60),
  ve_cxpostal varchar(8),
  ve_rctrc varchar(15),
  ve_rcfdc varchar(15),
  ve_rctac varchar(15),
  ve_rr varchar(15),
  ve_rctrc_vi varchar(15),
  ve_rctrc_vig_dt_ini date,
  ve_rctrc_vig_dt_fin date,
  ve_rcfdc_vig_dt_ini date,
  ve_rcfdc_vig_dt_fin date,
  ve_rctac_vig_dt_ini date,
  ve_rctac_vig_dt_fin date,
  ve_rr_vig_dt_ini date,
  ve_rr_vig_dt_fin date,
  ve_rctrc_vi_vig_dt_in date,
  ve_rctrc_vi_vig_dt_fi date
);

CREATE TABLE TMP_TABSEGCNX (
  AV_CXPOSTALCGC varchar(30),
  AV_DATA_ENVIO date,
  Fantasia varchar(15),
  CGC varchar(15),
  USUARIO varchar(15)
);

CREATE TABLE tabrelcli (
  cli_qtde1 varchar(10),
  cli_valor1 numeric(11,2),
  cli_cnpj1 varchar(15),
  cli_transp1 varchar(20),
  cli_qtde2 varchar(10),
  cli_valor2 numeric(11,2),
  cli_qtde3 varchar(10),
  cli_valor3 numeric(11,2),
  cli_qtde4 varchar(10),
  cli_valor4 numeric(11,2)
);

