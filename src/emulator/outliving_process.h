#pragma once

class QProcess;

namespace zarn {

// Takes a process object whose program must go on after its owner lets go of it: destroying a
// QProcess kills its program. The object stays reachable here until its program ends (it is then
// deleted once the event loop runs) or, when that never happens, for the rest of the program's
// life, as a game started by the user outlives the program.
void LetRunOn(QProcess* process);

} // namespace zarn
