#include <openssl/evp.h>

#include "scratchpad/tools.hpp"

namespace brumeta::scratchpad {
namespace {

std::string hex_digest(std::string_view input, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &len, md, nullptr) != 1) {
        return {};
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<std::size_t>(len) * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

} // namespace

HashResult hash(std::string_view input) {
    return HashResult{
        .md5 = hex_digest(input, EVP_md5()),
        .sha1 = hex_digest(input, EVP_sha1()),
        .sha256 = hex_digest(input, EVP_sha256()),
    };
}

} // namespace brumeta::scratchpad
