/*
 * One call list for the whole process, created on first use; StandInRecord appends in call order.
 */
#include "app/standins/StandInLog.h"

std::vector<std::string>& StandInLog() {
    static std::vector<std::string> log;
    return log;
}

void StandInRecord(std::string call) { StandInLog().push_back(std::move(call)); }
