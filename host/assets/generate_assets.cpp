// Build step: compresses every file of the built interface folder with brotli and writes the
// C++ source of the static asset tables, plus a manifest (key, size, SHA-256 of the content) that
// the tests use instead of hard-coding the build's hashed file names, and instead of reading
// dist/ again, which a later interface build may have replaced.
//
// Usage: generate_assets DIST_DIR OUTPUT_CPP OUTPUT_MANIFEST
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/content_digest.hpp"

namespace fs = std::filesystem;

namespace {

struct SourceFile {
  std::string key;
  std::string bytes;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string compress(const std::string& bytes) {
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// Octal escapes are always three digits, so the next byte can never extend an escape.
std::string cpp_literal(const std::string& bytes) {
  std::string out = "std::string_view(\"";
  char escape[5];
  for (unsigned char c : bytes) {
    std::snprintf(escape, sizeof escape, "\\%03o", c);
    out += escape;
  }
  out += "\", " + std::to_string(bytes.size()) + ")";
  return out;
}

std::vector<SourceFile> collect(const fs::path& dist) {
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/" + fs::relative(entry.path(), dist).generic_string();
    files.push_back({key, read_file(entry.path())});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: generate_assets DIST_DIR OUTPUT_CPP OUTPUT_MANIFEST\n";
    return 2;
  }
  const fs::path dist = argv[1];
  if (!fs::is_regular_file(dist / "index.html")) {
    std::cerr << "error: the built interface is missing (" << (dist / "index.html").string()
              << "); run `npm run build` at the repository root first\n";
    return 1;
  }
  try {
    const auto files = collect(dist);
    std::ofstream cpp(argv[2], std::ios::binary);
    std::ofstream manifest(argv[3], std::ios::binary);
    cpp << "// Generated from the built interface by generate_assets; do not edit.\n"
        << "#include \"assets/generated_tables.hpp\"\n\n"
        << "namespace pelvar::assets::generated {\n\n"
        << "const StoredAsset kAssets[] = {\n";
    std::vector<std::pair<std::string, std::string>> digests;
    for (const auto& file : files) {
      cpp << "  {" << cpp_literal(file.key) << ", " << cpp_literal(compress(file.bytes)) << "},\n";
      const std::string digest = pelvar::assets::sha256_base64(file.bytes);
      manifest << file.key << '\t' << file.bytes.size() << '\t' << digest << '\n';
      if (file.key.ends_with(".js")) digests.emplace_back(file.key, "'sha256-" + digest + "'");
    }
    cpp << "};\nconst std::size_t kAssetCount = " << files.size() << ";\n\n"
        << "const ScriptDigest kScriptDigests[] = {\n";
    for (const auto& [key, source] : digests) cpp << "  {" << cpp_literal(key) << ", " << cpp_literal(source) << "},\n";
    if (digests.empty()) cpp << "  {\"\", \"\"},\n";  // an array cannot be empty
    cpp << "};\nconst std::size_t kScriptDigestCount = " << digests.size() << ";\n\n"
        << "}  // namespace pelvar::assets::generated\n";
    if (!cpp || !manifest) throw std::runtime_error("cannot write the generated files");
  } catch (const std::exception& error) {
    std::cerr << "error: embedding the built interface failed: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
