-- Exchange operations, programmes and their times, the older programme table and the
-- alert recipients, with the operations' partner table progdestino. The upgrade adds
-- nothing to these tables on this kind.
CREATE TABLE taboperacao (
  oe_cd_operacao varchar(3),
  oe_seq varchar(3),
  oe_ds_operacao varchar(50),
  oe_atrasado varchar(1),
  oe_envia_bip varchar(1),
  oe_exp varchar(1),
  oe_exp_dir_destino varchar(120),
  oe_exp_conversor varchar(80),
  oe_exp_cd_grupo_cli varchar(10),
  oe_exp_todos varchar(1),
  oe_data_ult_atz date,
  oe_usu_ult_atz varchar(20),
  oe_pasta varchar(120),
  oe_arq_nome varchar(80),
  oe_arq_dia varchar(1),
  oe_arq_mes varchar(1) DEFAULT 'N',
  oe_arq_ano varchar(1) DEFAULT 'N',
  oe_arq_pasta varchar(120),
  oe_arq_hora varchar(1),
  oe_arq_min varchar(1),
  oe_arq_seg varchar(1),
  oe_arq_ext_seq varchar(1),
  oe_arq_extensao varchar(15),
  oe_arq_separador varchar(1),
  oe_antes_cnx varchar(1),
  oe_documento varchar(15),
  oe_fazer_arq_enviado varchar(1),
  oe_pasta_move varchar(120),
  oe_ativo varchar(1) DEFAULT 'S',
  oe_tipo varchar(1),
  oe_qte_pos_numero varchar(1)
);

CREATE TABLE progdestino (
  pd_cd_operacao varchar(3),
  pd_usuario varchar(15),
  pd_cxpostal varchar(8),
  pd_data_ult_atz date,
  pd_usu_ult_atz varchar(20)
);

CREATE TABLE tabprogramacao (
  pg_cd_prog varchar(6),
  pg_tp_prog varchar(1),
  pg_dia varchar(10),
  pg_cd_operacao varchar(3),
  pg_atrasado varchar(1)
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
  bp_cd_bip integer PRIMARY KEY AUTOINCREMENT,
  bp_nome varchar(35),
  bp_email varchar(50),
  bp_ativo varchar(1),
  bp_rotinas varchar(100)
);

