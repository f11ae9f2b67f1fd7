// eqls-rec: makes, shows and checks the record files that eqls reads.
#include <cstdio>

#include "cli.hpp"

int main(int argc, char** argv) {
    return rectool::run_cli(argc, argv, stdout, stderr);
}
