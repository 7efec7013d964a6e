#pragma once
#include <string>

// `deadhaul save <sub>`: "path" prints where GameData.json lives, "show" prints the decrypted
// save as JSON (keys in stored order), "reset" moves the save aside so the next start writes
// a fresh one, "level" writes a new save at `level` where there is none (a simulated player's
// save on reaching it, as the simulator starts its games). Apply --data-dir
// (DataDir::SetOverride) before calling. Returns the exit code.
int RunSaveCommand(const std::string& sub, int level = 0);
