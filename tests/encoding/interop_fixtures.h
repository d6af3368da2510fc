/*
 * Loads the peer-encoded values that the interop tests compare against. The tab-separated manifest
 * in the folder named by the build gives one fixture per line, and each line's file is read whole
 * into the fixture's bytes. A manifest that cannot be opened gives an empty vector and no error,
 * so callers check that they got fixtures.
 */
#ifndef TRAVO_TESTS_ENCODING_INTEROP_FIXTURES_H
#define TRAVO_TESTS_ENCODING_INTEROP_FIXTURES_H

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/encoding/codec_test_support.h"

#ifndef TRAVO_INTEROP_FIXTURES
#error "the build names the fixture folder"
#endif

namespace travo_test {

// One value a peer encoded: its bytes and what the manifest says of them.
struct Fixture_t {
  std::string file;
  std::string kind;
  std::string type;
  std::string description;
  Bytes_t bytes;
};

inline std::vector<Fixture_t> LoadFixtures()
{
  std::vector<Fixture_t> fixtures;
  const std::string folder = TRAVO_INTEROP_FIXTURES;
  std::ifstream manifest(folder + "/manifest.tsv");
  std::string line;
  std::getline(manifest, line);  // the column names
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    Fixture_t fixture;
    std::getline(fields, fixture.file, '\t');
    std::getline(fields, fixture.kind, '\t');
    std::getline(fields, fixture.type, '\t');
    std::getline(fields, fixture.description, '\t');
    std::ifstream body(folder + "/" + fixture.file, std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping whitespace. A body that does not
    // open leaves the bytes empty.
    fixture.bytes.assign(std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>());
    fixtures.push_back(fixture);
  }
  return fixtures;
}

}  // namespace travo_test

#endif
