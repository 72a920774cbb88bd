// Draws a line chart and a pie chart of the same numbers side by side and writes them as a PNG.
//
//   chart-to-png OUT.png 12 7 30 18        numbers from the command line
//   chart-to-png OUT.png --csv data.csv    "label,value" rows, or a value alone; a first row whose
//                                          value is not a number names the values, an empty value
//                                          or "nan" is a missing one, and a label or number that
//                                          holds a comma is quoted ("Ultramarine, French",42)
//   chart-to-png /dev/stdout 12 7 | ...    the picture down a pipe (or into any file, device or FIFO
//                                          named: what stands there is written into, never replaced)
#include "Program.h"

#include <iostream>

int main(int argc, char** argv) { return chart_to_png::run({argv + 1, argv + argc}, std::cerr); }
