-- Insured parties, policies and authorised stipulations. The insurers' short names
-- (TabSeguradora), the field rules (TabTomador) and the newer columns of segurados and
-- tabapolices come from the schema upgrade.
CREATE TABLE segurados (
  sg_cxpostal varchar(8),
  sg_cgc_averbacao varchar(15),
  sg_cgc_seguradora varchar(15),
  sg_fantasia varchar(15),
  sg_fantasia_kvl varchar(15),
  sg_razao varchar(35),
  sg_corretor varchar(35),
  sg_codigo varchar(10),
  sg_contato varchar(35),
  sg_fone varchar(15),
  sg_email varchar(50),
  sg_dest_tipo char(1),
  sg_averba_desde varchar(30),
  sg_data_ult_atz datetime
);

CREATE TABLE tabapolices (
  apo_cxpostal varchar(8),
  apo_dest_tipo char(1),
  apo_rctrc varchar(15),
  apo_rctrc_vig_dt_ini date,
  apo_rctrc_vig_dt_fin date,
  apo_rctrc_limite numeric(15,2),
  apo_rcfdc varchar(15),
  apo_rcfdc_vig_dt_ini date,
  apo_rcfdc_vig_dt_fin date,
  apo_rcfdc_limite numeric(15,2),
  apo_rctac varchar(15),
  apo_rctac_vig_dt_ini date,
  apo_rctac_vig_dt_fin date,
  apo_rctac_limite numeric(15,2),
  apo_rr varchar(15),
  apo_rr_vig_dt_ini date,
  apo_rr_vig_dt_fin date,
  apo_rr_limite numeric(15,2),
  apo_rctrc_vi varchar(15),
  apo_rctrc_vi_vig_dt_in date,
  apo_rctrc_vi_vig_dt_fi date,
  apo_rctrc_vi_limite numeric(15,2),
  apo_status varchar(30),
  apo_arquivo varchar(100),
  apo_data_envio datetime,
  apo_data_ult_atz datetime
);

CREATE TABLE tabestipulacao (
  es_cxpostal varchar(8),
  es_cnpjcpf_segurado varchar(15),
  es_cnpjcpf_cliente varchar(15),
  es_razao varchar(35),
  es_fantasia varchar(15),
  es_seguradora varchar(20),
  es_data_inic date,
  es_data_fin date,
  es_filial char(1),
  es_us_inc varchar(30),
  es_dt_inc datetime,
  es_us_ult_atz varchar(30),
  es_dt_ult_atz datetime
);

