-- Partner mailboxes, files queued for sending with their destinations, and received
-- files. The upgrade adds the newer columns (re-send number, packed-file name, hand-over
-- status and re-delivery number among them).
CREATE TABLE destinos (
  de_cxpostal varchar(8),
  de_nome varchar(15),
  de_fluxo varchar(10),
  de_envia integer,
  de_recebe integer
);

CREATE TABLE selecionados (
  sl_referencia varchar(41),
  sl_arquivo varchar(255),
  sl_tamanho bigint,
  sl_tam_cmp integer,
  sl_status varchar(8),
  sl_msgerro varchar(50),
  sl_data_sel timestamp without time zone,
  sl_data_envio timestamp without time zone,
  sl_data_recep timestamp without time zone,
  sl_cod_prog varchar(6),
  sl_dest_count integer,
  sl_dest varchar(30)
);

CREATE TABLE destinos_selecionados (
  se_referencia varchar(41),
  se_cxpostal varchar(8),
  se_data_recep timestamp without time zone
);

CREATE TABLE recebidos (
  re_referencia varchar(50),
  re_arquivo varchar(100),
  re_arq_gerado varchar(100),
  re_tamanho integer,
  re_remetente varchar(30),
  re_data_envio timestamp without time zone,
  re_data_recep timestamp without time zone,
  re_averbacao varchar(1)
);

