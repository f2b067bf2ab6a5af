-- Exchange operations, programmes and their times, the older programme table and the
-- alert recipients, with the operations' partner table progdestino. The upgrade adds
-- nothing to these tables on this kind. The recipient number comes from a sequence.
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
  oe_data_ult_atz timestamp,
  oe_usu_ult_atz varchar(20),
  oe_pasta varchar(120),
  oe_arq_nome varchar(80),
  oe_arq_dia char(1),
  oe_arq_mes char(1) DEFAULT 'N',
  oe_arq_ano char(1) DEFAULT 'N',
  oe_arq_pasta varchar(120),
  oe_arq_hora char(1),
  oe_arq_min char(1),
  oe_arq_seg char(1),
  oe_arq_ext_seq char(1),
  oe_arq_extensao varchar(15),
  oe_arq_separador char(1),
  oe_antes_cnx char(1),
  oe_documento varchar(15),
  oe_fazer_arq_enviado char(1),
  oe_pasta_move varchar(120),
  oe_ativo char(1) DEFAULT 'S',
  oe_tipo char(1),
  oe_qte_pos_numero varchar(1)
);

CREATE TABLE progdestino (
  pd_cd_operacao varchar(3),
  pd_usuario varchar(15),
  pd_cxpostal varchar(8),
  pd_data_ult_atz timestamp,
  pd_usu_ult_atz varchar(20)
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
  bp_cd_bip number,
  bp_nome varchar(35),
  bp_email varchar(50),
  bp_ativo char(1),
  bp_rotinas varchar(100)
);

CREATE SEQUENCE tabbip_seq START WITH 1 INCREMENT BY 1;

CREATE OR REPLACE TRIGGER tabbip_bi BEFORE INSERT ON tabbip FOR EACH ROW
BEGIN
  IF :new.bp_cd_bip IS NULL THEN
    SELECT tabbip_seq.NEXTVAL INTO :new.bp_cd_bip FROM dual;
  END IF;
END;
/

