// A measuring aid for bench/encode_vs_cp.sh, never for real use: preloaded into txt2kvz, it
// turns the calls that get the new file onto the disk into ones that do nothing, so that the
// benchmark can tell what the flushes cost from what the rest of a run costs. A run under it
// keeps none of the replacement's promise across a power cut.

#include <fcntl.h>
#include <sys/types.h>

extern "C" {

int fsync(int) { return 0; }
int fdatasync(int) { return 0; }
int sync_file_range(int, off_t, off_t, unsigned int) { return 0; }

}  // extern "C"
