// The style sheet and the script that every page carries inline, so that the page is one file
// that needs no network.
#pragma once

#include <string>

namespace korvandel::pictures {

// CSS rules, without the <style> element.
extern const char kPageStyle[];

// The script, without the <script> element. It reads the data elements "puzzle-data" (JSON) and
// "assemblies" (the records, see solution_page.cpp), shows the viewer, draws the opened assembly
// and marks the body with data-ready="1"; any error it meets it writes into "script-errors". For
// a run that took its assemblies apart it also plays each assembly's disassembly in the viewer,
// from the data's "apart" list.
std::string pageScript(bool disassembled);

}  // namespace korvandel::pictures
