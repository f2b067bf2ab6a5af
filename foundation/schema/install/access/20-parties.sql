-- Insured parties, insurers' short names, policies, field rules and authorised
-- stipulations. The upgrade adds nothing to these tables on this kind.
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
  sg_dest_tipo varchar(1),
  sg_averba_desde varchar(30),
  sg_data_ult_atz date,
  sg_cgc_seguradora_ext varchar(5),
  sg_seguradora varchar(20),
  sg_apo_21 varchar(20),
  sg_apo_27 varchar(20),
  sg_apo_32 varchar(20),
  sg_apo_38 varchar(20),
  sg_apo_52 varchar(20),
  sg_apo_54 varchar(20),
  sg_apo_55 varchar(20),
  sg_apo_56 varchar(20),
  sg_apo_58 varchar(20),
  sg_codseguradora varchar(4),
  sg_sucursal varchar(3)
);

CREATE TABLE TabSeguradora (
  seg_fantasia varchar(20) NOT NULL,
  seg_us_inc varchar(30),
  seg_dt_inc date,
  CONSTRAINT TabSeguradora_pkey PRIMARY KEY (seg_fantasia)
);

CREATE TABLE TabTomador (
  tom_fantasia varchar(20),
  tom_cnpj_cpf varchar(15) NOT NULL,
  tom_campo varchar(30) NOT NULL,
  tom_valor varchar(15) NOT NULL,
  tom_us_inc varchar(30),
  tom_dt_inc date,
  tom_status varchar(1) NOT NULL,
  tom_us_ult_atz varchar(30),
  tom_dt_ult_atz date,
  tom_historico int NOT NULL,
  CONSTRAINT TabTomador_pkey PRIMARY KEY (tom_cnpj_cpf, tom_campo, tom_status, tom_historico)
);

CREATE TABLE tabapolices (
  apo_cxpostal varchar(8),
  apo_dest_tipo varchar(1),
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
  apo_data_envio date,
  apo_data_ult_atz date,
  apo_user_ult_atz varchar(15)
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
  es_filial varchar(1),
  es_us_inc varchar(30),
  es_dt_inc date,
  es_us_ult_atz varchar(30),
  es_dt_ult_atz date
);

