// ROMs > Audit ROM Sets: the audit runs in roms/; the grid then shows its verdicts.
#include "app/main_window.h"
#include "roms/audit_window.h"
#include "table/game_table_model.h"

void TForm1::AuditRomSets1Click() {
    zarn::AuditWindow view(this);
    if (zarn::RunRomAudit(table(), paths().executable, catalogue(), context(), *this, view)) {
        model().refreshAll();
        syncColumnsToView();
    }
}
