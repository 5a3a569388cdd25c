#pragma once
#include <string>
#include <vector>

// The process's arguments after its own name, split as Windows splits a
// command line (quotes hold spaces), each in the code page of the
// program's text calls. They come from the command line's wide form: the
// C runtime's narrow copy may have lost the letters of a name.
std::vector<std::string> programArguments();
