/*
 * Asks fstat() for the descriptor's kind, so no data is read.
 */
#include "platform/sockets.h"

#include <sys/stat.h>

bool is_open_socket(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}
