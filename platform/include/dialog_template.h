// Dialog templates as plain data, parsed once from resource-script text.
// Positions and sizes are in dialog units; styles are the bits of win_styles.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A resource is named by text (matched without regard to ASCII case) or by a number.
struct ResourceName {
  std::string Text;
  int Number = -1;  // -1 when named by text

  bool Matches(const ResourceName& other) const;
};

struct ControlTemplate {
  std::string Text;
  int Id = 0;
  std::string ClassName;
  std::uint32_t Style = 0;
  int X = 0, Y = 0, Cx = 0, Cy = 0;
};

struct DialogTemplate {
  ResourceName Name;
  std::uint32_t Style = 0;
  int X = 0, Y = 0, Cx = 0, Cy = 0;
  std::string ClassName;  // empty: the built-in dialog class
  std::string Caption;
  std::string FontFace;  // empty with FontPointSize 0: no font of its own
  int FontPointSize = 0;
  std::vector<ControlTemplate> Controls;  // template order, which is also tab order
};

// An icon resource names an embedded file of palette letters (see icon_image.h).
struct IconReference {
  ResourceName Name;
  std::string FileName;
};

struct ResourceScript {
  std::vector<DialogTemplate> Dialogs;
  std::vector<IconReference> Icons;

  const DialogTemplate* FindDialog(const ResourceName& name) const;
  const IconReference* FindIcon(const ResourceName& name) const;
};

struct ScriptError {
  std::string File;  // the included file that holds the error; empty: the script itself
  int Line = 0;
  std::string Message;
};

// The text of a file that a script includes, found by its name as written; none: no such file.
using IncludeReader = std::function<std::optional<std::string>(std::string_view name)>;

// Accepts a subset of resource-script syntax:
//   #include "file"      reads file, which holds only such lines, through readInclude, once
//   #define NAME value   value a number or a name; NAME then stands for that number
//   #pragma ...          ignored, as a compiler ignores a pragma it does not know
//   name DIALOG x, y, cx, cy      then STYLE expr, CLASS "..", CAPTION "..", FONT points, ".."
//   BEGIN CONTROL "text", id, "class", style-expr, x, y, cx, cy ... END
//   name ICON "file"
// Wherever a number stands, a name may stand: one defined by #define, the style names of
// win_styles.h, IDOK or IDCANCEL; a name that is none of these is an error, except as a
// resource's name, which is then text. Style expressions join terms with "|". Strings take
// \r \n \t \\ \" and "" escapes. "//" starts a comment. Nothing is assumed: a control's style
// is exactly its expression.
struct ScriptParse {
  ResourceScript Script;
  std::optional<ScriptError> Error;  // set: Script is empty
};
ScriptParse ParseResourceScript(std::string_view text, const IncludeReader& readInclude = {});
