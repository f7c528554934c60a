#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as program strings. On Windows they come
// from the wide command line: the narrow one holds only what the ANSI code page can.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input, output and error pass bytes unchanged, so lines end in LF everywhere.
void UseBinaryStandardStreams();
