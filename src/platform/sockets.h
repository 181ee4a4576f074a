// Sockets handed to the door by the BBS.
#pragma once

// True when the descriptor is open and is a socket.
bool is_open_socket(int fd);
