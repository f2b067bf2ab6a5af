-- The parameters row: the installation's identity and options, the counters and the
-- status board between the scheduler and the main program. The table holds exactly one
-- row, inserted here; the upgrade adds the newer columns.
CREATE TABLE parametros (
  pa_cxpostal varchar(8),
  pa_cliente varchar(60),
  pa_serie varchar(30),
  pa_averba varchar(1),
  pa_versao varchar(10),
  pa_vercxpostal varchar(1),
  pa_envialogs varchar(1),
  pa_internet varchar(1),
  pa_comp_cnx varchar(64),
  pa_dir_recebe varchar(255),
  pa_cnv varchar(100),
  pa_cod_prog integer,
  pa_cod_grupo integer,
  pa_sequencia integer,
  pa_email_smtp varchar(35),
  pa_email_from varchar(60),
  pa_status_sched varchar(11),
  pa_ex_sched varchar(64),
  pa_oper_sched varchar(60),
  pa_data_cnx timestamp without time zone,
  pa_prox_horario_sched varchar(17),
  pa_data_atual_sched varchar(19),
  pa_cnx_remote_sched varchar(100),
  pa_dt_ultscheduler timestamp without time zone,
  pa_vacuum timestamp without time zone
);

INSERT INTO parametros (pa_averba, pa_vercxpostal, pa_envialogs, pa_internet,
  pa_cod_prog, pa_cod_grupo, pa_sequencia, pa_status_sched)
  VALUES ('S', 'N', 'N', 'H', 0, 0, 0, 'INATIVO');

