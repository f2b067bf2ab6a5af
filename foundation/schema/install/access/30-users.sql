-- Users and groups of insured parties. us_senha holds a password hash, hence its width;
-- us_acertaPermi comes from the upgrade.
CREATE TABLE usuarios (
  us_usuario varchar(15),
  us_senha varchar(120),
  us_perminew varchar(20),
  teste varchar(10)
);

CREATE TABLE ususegurado (
  ug_usuario varchar(15),
  ug_segurado_cxpostal varchar(8),
  ug_segurado_cgc varchar(15),
  ug_data_ult_atz date,
  ug_usu_ult_atz varchar(20)
);

CREATE TABLE grupo (
  gr_cd_grupo varchar(8),
  gr_nome varchar(50),
  gr_data_ult_atz date,
  gr_usu_ult_atz varchar(20)
);

CREATE TABLE grupo_item (
  gi_cd_grupo varchar(8),
  gi_cxpostal varchar(8),
  gi_cgc_averba varchar(15),
  gi_data_ult_atz date,
  gi_usu_ult_atz varchar(20)
);

