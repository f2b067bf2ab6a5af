-- The parameters row: the installation's identity and options, the counters and the
-- status board between the scheduler and the main program. The table holds exactly one
-- row, inserted here. The upgrade adds the clean-up columns, pa_userseg, pa_up_filial
-- and pa_dt_email_cnx on this kind; the other newer columns are created here.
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
  pa_cod_prog int,
  pa_cod_grupo int,
  pa_sequencia int,
  pa_email_smtp varchar(35),
  pa_email_from varchar(60),
  pa_status_sched varchar(11),
  pa_ex_sched varchar(64),
  pa_oper_sched varchar(60),
  pa_data_cnx timestamp,
  pa_prox_horario_sched varchar(17),
  pa_data_atual_sched varchar(19),
  pa_cnx_remote_sched varchar(100),
  pa_dt_ultscheduler timestamp,
  pa_vacuum timestamp,
  pa_emissao_relEstati timestamp,
  pa_log_geral char(1),
  pa_ip_sched varchar(30),
  pa_email_usu varchar(35),
  pa_email_senha varchar(35),
  pa_LimpEnvia_Ativo varchar(1),
  pa_LimpEnvia_tempo varchar(2)
);

INSERT INTO parametros (pa_averba, pa_vercxpostal, pa_envialogs, pa_internet,
  pa_cod_prog, pa_cod_grupo, pa_sequencia, pa_status_sched)
  VALUES ('S', 'N', 'N', 'H', 0, 0, 0, 'INATIVO');

