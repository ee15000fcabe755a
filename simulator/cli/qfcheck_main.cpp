// A stand-alone way to run the check-asset command until the simulator's program carries it:
// qfcheck <file>.
#include <windows.h>
#include <shellapi.h>

#include <iostream>
#include <string>
#include <vector>

#include "CheckAssetCommand.h"

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
    LocalFree(words);
    const int result = qf::checkAssetCommand(arguments, std::cout);
    std::cout.flush();
    return result;
}
