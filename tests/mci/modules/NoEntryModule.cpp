// A module that loads but is neither the outputs' module nor the decoders':
// it has no entry point.

extern "C" int no_entry_point_here() { return 0; }
