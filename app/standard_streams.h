// Keeps the standard descriptors taken, so that a file opened later cannot take one of them.
#pragma once

// A closed standard input, output or error would leave its descriptor free, and the solution
// file would take it: the console text would then land in the file. Each closed one is taken by
// /dev/null opened for reading only, so writes to it still fail and are reported as such. Does
// nothing on Windows.
void keepStandardDescriptorsTaken();
