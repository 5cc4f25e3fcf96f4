// The add-reminder dialogue and the current-reminder operations the edit screen shares.
#pragma once
#include <string>

#include "core/run.h"

namespace memora {

inline const std::string MOREMARK = " *";

void ADDREM(Run& r);
// The lowest empty slot, else RECCOUNT + 1 (RECCOUNT raised at once); the slot handed out
// is emptied. Returns 0 when the table is full.
int FREESLOT(Run& r);
void CLRCURREM(Run& r);
void ENTRYSCRN(Run& r);
void SCRNFRAME(Run& r);
struct WeekdayNames {
    std::string longName, shortName;
};
WeekdayNames WDAYNAMES(const std::string& code);
void PUTREM(Run& r, int slot);

}  // namespace memora
