-- Exchange operations, programmes and their times, the older programme table and the
-- alert recipients. The upgrade adds the file and folder columns of taboperacao, the
-- newer columns of programacao and the partner table progdestino.
CREATE TABLE taboperacao (
  oe_cd_operacao varchar(3),
  oe_seq varchar(3),
  oe_ds_operacao varchar(50),
  oe_atrasado char(1),
  oe_envia_bip char(1),
  oe_exp char(1),
  oe_exp_dir_destino varchar(120),
  oe_exp_conversor varchar(80),
  oe_exp_cd_grupo_cli varchar(10),
  oe_exp_todos char(1),
  oe_data_ult_atz datetime,
  oe_usu_ult_atz varchar(20)
);

CREATE TABLE tabprogramacao (
  pg_cd_prog varchar(6),
  pg_tp_prog varchar(1),
  pg_dia varchar(10),
  pg_cd_operacao varchar(3),
  pg_atrasado char(1)
);

CREATE TABLE tabhorario (
  hr_cd_prog varchar(6),
  hr_hora varchar(5)
);

CREATE TABLE programacao (
  pr_cod_prog varchar(6),
  pr_tipo varchar(1),
  pr_data_prog varchar(10),
  pr_horario varchar(8)
);

CREATE TABLE tabbip (
  bp_cd_bip int IDENTITY(1,1),
  bp_nome varchar(35),
  bp_email varchar(50),
  bp_ativo char(1),
  bp_rotinas varchar(100)
);

