// The update pass over the run's table.
#include "core/update.h"

#include "core/run.h"
#include "core/store.h"

namespace memora {

double next_date(Run& r, const Reminder& rem) { return next_date(r.TODAY, rem); }

double LASTWKDAY(Run& r, const std::string& code) { return LASTWKDAY(r.TODAY, code); }

void UPDATEALL(Run& r) {
    r.RECCOUNT = update_pass(r.table, r.RECCOUNT, r.TODAY);
    SORTSAVE(r);
    LOADREMS(r);
}

}  // namespace memora
