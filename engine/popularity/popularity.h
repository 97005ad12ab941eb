// A host's popularity as the mail check worker asks for it: the search engine's "link:"
// count, through the proxy of the settings. Runs on the worker thread.
#pragma once

#include <cstdint>

namespace engine {

// *popularity = the count, or -1 on any failure; *age = -1 always (the query tells no age).
// host is 8-bit text in the ANSI code page; domain is not used. With a proxy host in the
// settings the query goes through it (port, user and password as set; the port is not
// tested), else direct.
void GetPopularity(const char* host, const char* domain, int32_t* popularity, int32_t* age);

}  // namespace engine
