// Adds a CA certificate (a DER file) to the ROOT store of the current Wine prefix, so that
// the web-service stand-in's certificate verifies as a real one would. Running it again
// changes nothing: a certificate already in the store is left alone.
//
//   install_test_ca.exe <ca.der>
//
// Exit status 0 when the certificate is in the store afterwards, 1 otherwise. For tests and
// the demo only: it trusts whatever file it is given.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/base/platform.h"

#include <wincrypt.h>

namespace {

// A CA certificate is a few kilobytes.
constexpr std::streamsize kMaxCertificateBytes = 64 * 1024;

bool AlreadyTrusted(const std::vector<BYTE>& der) {
  PCCERT_CONTEXT certificate = CertCreateCertificateContext(
      X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
  if (certificate == nullptr) return false;
  bool found = false;
  HCERTSTORE store = CertOpenSystemStoreA(0, "ROOT");
  if (store != nullptr) {
    PCCERT_CONTEXT existing = CertFindCertificateInStore(
        store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, certificate, nullptr);
    found = existing != nullptr;
    if (existing) CertFreeCertificateContext(existing);
    CertCloseStore(store, 0);
  }
  CertFreeCertificateContext(certificate);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: install_test_ca <ca.der>\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "install_test_ca: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<BYTE> der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (der.empty() || static_cast<std::streamsize>(der.size()) > kMaxCertificateBytes) {
    std::fprintf(stderr, "install_test_ca: %s is not a certificate\n", argv[1]);
    return 1;
  }
  if (AlreadyTrusted(der)) {
    std::printf("install_test_ca: already in the ROOT store\n");
    return 0;
  }
  if (!CertAddEncodedCertificateToSystemStoreA("ROOT", der.data(),
                                               static_cast<DWORD>(der.size()))) {
    std::fprintf(stderr, "install_test_ca: adding failed (error %lu)\n", GetLastError());
    return 1;
  }
  if (!AlreadyTrusted(der)) {
    std::fprintf(stderr, "install_test_ca: added, but not found in the ROOT store\n");
    return 1;
  }
  std::printf("install_test_ca: added to the ROOT store\n");
  return 0;
}
