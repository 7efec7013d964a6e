// scripts/check_includes.sh on a small tree of its own: every kind of include that breaks the
// layers fails the check, named with its file, line and the rule it breaks; the tree without
// them passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

namespace {

// An engine of four modules under a game folder, each file including only what it may.
void WriteCleanTree(const fs::path& root) {
  // The paths are relative to the root. Tween.h, Text.h, Renderer.h and X.h are included but never
  // written, so the check must pass on an include whose target is not in the tree.
  const struct {
    const char* file;
    const char* text;
  } files[] = {
      {"src/platform/core/Log.h", "#pragma once\n#include <string>\n"},
      {"src/platform/core/Log.cpp", "#include \"platform/core/Log.h\"\n"},
      {"src/platform/tween/Tween.cpp", "#include \"platform/core/Log.h\"\n"},
      {"src/platform/physics/internal/World.h",
       "#pragma once\n#include <btBulletDynamicsCommon.h>\n"},
      {"src/platform/physics/Body.cpp", "#include \"platform/physics/internal/World.h\"\n"},
      {"src/platform/ui/Text.cpp", "#include \"platform/tween/Tween.h\"\n"},
      {"src/platform/render/Renderer.cpp", "#include \"platform/ui/Text.h\"\n"},
      {"src/platform/EngineModules.cpp", "#include \"platform/render/Renderer.h\"\n"},
      {"src/run/GameController.cpp", "#include \"platform/ui/Text.h\"\n#include \"run/X.h\"\n"},
      {"tests/platform/physics/BodyTest.cpp", "#include \"platform/physics/internal/World.h\"\n"},
  };
  for (const auto& f : files) {
    // Several files share a folder, which create_directories accepts when it already exists.
    fs::create_directories((root / f.file).parent_path());
    WriteTextFile(root / f.file, f.text);
  }
}

// Runs the script from the source checkout but hands it the temporary tree as its argument, so the
// result depends on the files written here and not on the real sources. Both paths are quoted on
// their own, which keeps a space in either from splitting it.
program::Result Check(const fs::path& root) {
  return program::Shell(
      "bash " + program::Quoted(std::string(DEADHAUL_SOURCE_DIR) + "/scripts/check_includes.sh") +
      " " + program::Quoted(root.string()));
}

}  // namespace

TEST(IncludeCheck, EveryIncludeAgainstTheLayersIsNamedWithTheRuleItBreaks) {
  {
    // The unchanged tree has to pass first: otherwise an exit code of 1 in the cases below could
    // come from the base files and not from the added line.
    TempFolder tree("includes");
    WriteCleanTree(tree.path);
    const program::Result clean = Check(tree.path);
    EXPECT_EQ(clean.code, 0) << clean.out;
  }
  struct Case {
    const char* file;
    const char* include;
    // A part of the expected message, looked up anywhere in the output, so the script may print
    // more around it.
    const char* said;
  };
  const Case cases[] = {
      {"src/platform/core/Log.cpp", "#include \"platform/tween/Tween.h\"",
       "core may not include tween: a module includes only those below it"},
      {"src/platform/ui/Text.cpp", "#include \"platform/render/Renderer.h\"",
       "ui may not include render"},
      {"src/platform/tween/Tween.cpp", "  #  include \"platform/ui/Text.h\"",
       "tween may not include ui"},
      {"src/platform/core/Log.cpp", "#include \"run/GameController.h\"",
       "the engine includes nothing of the game (run/)"},
      {"src/platform/render/Renderer.cpp", "#include <run/GameController.h>",
       "the engine includes nothing of the game (run/)"},
      {"src/platform/core/Log.cpp", "#include \"Log.h\"",
       "the engine names its headers by their platform/ path"},
      {"src/platform/render/Renderer.cpp", "#include \"platform/EngineModules.h\"",
       "render may not include platform/EngineModules.h: it sits above every module"},
      {"src/platform/render/Renderer.cpp", "#include \"platform/physics/internal/World.h\"",
       "physics/internal/ is for physics alone"},
      {"src/run/GameController.cpp", "#include \"platform/physics/internal/World.h\"",
       "an engine-internal header"},
      {"tests/run/GameTest.cpp", "#include \"platform/physics/internal/World.h\"",
       "an engine-internal header"},
      {"src/platform/widgets/Widget.cpp", "#include \"platform/core/Log.h\"",
       "src/platform/widgets/: not in the module order"},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case, so that one broken include cannot fail the next case.
    TempFolder tree("includes");
    WriteCleanTree(tree.path);
    const fs::path file = tree.path / c.file;
    // Needed for the cases whose folder the clean tree lacks, such as src/platform/widgets.
    fs::create_directories(file.parent_path());
    // The extra line keeps the include off the first line, so a script that reported a fixed line
    // number would be caught.
    const std::string before = ReadTextFile(file) + "// the line before\n";
    WriteTextFile(file, before + c.include + "\n");
    const int line = int(std::count(before.begin(), before.end(), '\n')) + 1;
    const program::Result r = Check(tree.path);
    EXPECT_EQ(r.code, 1) << c.include << " in " << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.include << "\n" << r.out;
    // A module missing from the order is reported by its folder, so no file and line are expected
    // for it. Elsewhere the include is quoted from its '#': the indented case must appear as "#
    // include", without the leading spaces but with the inner ones.
    if (std::string(c.said).find("not in the module order") == std::string::npos)
      EXPECT_NE(r.out.find(std::string(c.file) + ":" + std::to_string(line) + ": " +
                           std::string(c.include).substr(std::string(c.include).find('#'))),
                std::string::npos)
          << "named with its file, line and text\n"
          << r.out;
  }
}
