#pragma once
#include <string>

// `deadhaul save <sub>`: "path" prints where GameData.json lives, "show" prints the decrypted
// save as JSON (keys in stored order), "reset" moves the save aside so the next start writes
// a fresh one. Apply --data-dir (DataDir::SetOverride) before calling. Returns the exit code.
int RunSaveCommand(const std::string& sub);
