-- Partner mailboxes, files queued for sending with their destinations, and received
-- files. The upgrade adds the partner columns of destinos and the hand-over dates of
-- recebidos on this kind; the other newer columns are created here.
CREATE TABLE destinos (
  de_cxpostal varchar(8),
  de_nome varchar(15),
  de_fluxo varchar(10),
  de_envia int,
  de_recebe int
);

CREATE TABLE selecionados (
  sl_referencia varchar(41),
  sl_arquivo varchar(255),
  sl_tamanho int,
  sl_tam_cmp int,
  sl_status varchar(8),
  sl_msgerro varchar(50),
  sl_data_sel date,
  sl_data_envio date,
  sl_data_recep date,
  sl_cod_prog varchar(6),
  sl_dest_count int,
  sl_dest varchar(30),
  sl_processado varchar(1),
  sl_reenvio int DEFAULT 0,
  sl_lote varchar(15)
);

CREATE TABLE destinos_selecionados (
  se_referencia varchar(41),
  se_cxpostal varchar(8),
  se_data_recep date
);

CREATE TABLE recebidos (
  re_referencia varchar(50),
  re_arquivo varchar(100),
  re_arq_gerado varchar(100),
  re_tamanho int,
  re_remetente varchar(30),
  re_data_envio date,
  re_data_recep date,
  re_averbacao varchar(1),
  re_status varchar(1),
  re_redisp varchar(3) DEFAULT '0',
  re_cxpostal_remetente varchar(8),
  re_arq_perfil varchar(100)
);

