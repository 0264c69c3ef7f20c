// wire_limits.h - the least time the line allows a command: the bytes that its messages put on
// the wire (link blocks with their framing, the receiver's 'C', each block's acknowledgement, the
// end and its acknowledgement) at the line's rate, and the pauses that the S-frame sender must
// make. Pure functions over the link layer's own sizes and timings.
#pragma once
#include <chrono>
#include <cstddef>
#include <initializer_list>

// Every byte of one message of `length` bytes in link blocks, both directions.
std::size_t block_message_wire_bytes(std::size_t length);
// Every byte of a command's messages in link blocks (request first), from the request's first
// byte on: the panel's 'C' for the request came before it, while the task paused.
std::size_t block_command_wire_bytes(std::initializer_list<std::size_t> lengths);
// The pauses the frame sender makes for one frame of `length` data bytes.
std::chrono::milliseconds frame_send_pauses(std::size_t length);
// Every byte of one S-frame of `length` data bytes with the receiver's request before it.
std::size_t frame_message_wire_bytes(std::size_t length);
