#pragma once
// The one-time fix of the endorsements' branch column: every averbacao row gets av_filial
// "N.Inf" (branch not informed) once per database, remembered by pa_up_filial "S". The
// scheduler's start-up calls it at every start, right after the schema upgrade.
//
// The flag is set only once the update of the endorsements has succeeded, so a failed fix
// is tried again at the next start (running it twice changes nothing more). Nothing is
// logged; no error reaches the caller.
void SetUnknownFilialOnce();
