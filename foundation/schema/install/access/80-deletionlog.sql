-- The deletion log: one line per deletion a user makes; its column order is relied on
-- by positional inserts.
CREATE TABLE logdelecao (
  lg_usuario varchar(20),
  lg_ocorrencia varchar(255),
  lg_data_ult_atz date
);
