-- Users and groups of insured parties. us_senha holds a password hash, hence its width;
-- us_acertaPermi and the per-user insured parties (ususegurado) come from the upgrade.
CREATE TABLE usuarios (
  us_usuario varchar(15),
  us_senha varchar(120),
  us_perminew varchar(20),
  teste varchar(10)
);

CREATE TABLE grupo (
  gr_cd_grupo varchar(8),
  gr_nome varchar(50),
  gr_data_ult_atz datetime,
  gr_usu_ult_atz varchar(20)
);

CREATE TABLE grupo_item (
  gi_cd_grupo varchar(8),
  gi_cxpostal varchar(8),
  gi_cgc_averba varchar(15),
  gi_data_ult_atz datetime,
  gi_usu_ult_atz varchar(20)
);

