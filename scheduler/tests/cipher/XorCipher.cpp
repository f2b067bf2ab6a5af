// A stand-in for the outside deciphering library in tests: each byte XORed with the key's
// bytes in turn (so enciphering and deciphering are the same call).
#include <cstdint>
#include <cstring>

extern "C" int32_t DecriptBuffer(const char* in, const char* key, int32_t length, char* out) {
    const size_t k = std::strlen(key);
    for (int32_t i = 0; i < length; ++i) out[i] = static_cast<char>(in[i] ^ (k ? key[i % k] : 0));
    return length;
}
