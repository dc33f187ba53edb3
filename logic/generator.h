#pragma once

// What the build-time generators of constant data share: their one argument,
// the C++ source to write, and a failure said rather than a half-written file
// taken for a whole one.

#include <cstdio>
#include <string>

// The output file named on a generator's command line; null after printing
// the usage line.
inline const char *generatorOutput(int argc, char *argv[], const char *name)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", name);
        return nullptr;
    }
    return argv[1];
}

// Writes the generated source whole: the exit status, 0, or 1 after saying why.
inline int writeGeneratedSource(const char *path, const std::string &source)
{
    std::FILE *out = std::fopen(path, "wb");
    if (!out || std::fwrite(source.data(), 1, source.size(), out) != source.size() ||
        std::fclose(out) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
