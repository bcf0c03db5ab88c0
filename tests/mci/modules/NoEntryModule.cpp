// A module that loads but is not the outputs' module: it has no entry point.

extern "C" int no_output_drivers_here() { return 0; }
