// The preprocessor, the engine and the postprocessor reach pattern matching through the
// reduction unit's call-out record; match_install fills that record with the entries of this
// layer.
#include "match/match.h"
#include "reduce/callouts.h"

void match_install()
{
    red_match = {.pm_ptfu = pm_ptfu, .pmredsw = pmredsw, .pmredesw = pmredesw,
                 .pmredwhen = pmredwhen, .pm_red_nomat = pm_red_nomat, .pmmat_2 = pmmat_2,
                 .pmwhenmat_2 = pmwhenmat_2, .pm_eval_list = pm_eval_list,
                 .pm_nomat_2 = pm_nomat_2, .pm_nomat_when = pm_nomat_when,
                 .switch_post = switch_post, .nomat_post = nomat_post,
                 .pm_instr = pm_instr, .pm_mvt_type_known = pm_mvt_type_known};
}
