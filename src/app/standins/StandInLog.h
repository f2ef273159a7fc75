#pragma once
// What the stand-ins of later issues were asked to do, in order ("CCsrDlg::Refresh"), so
// tests can follow the calls that reach them. Cleared by the tests.
#include <string>
#include <vector>

std::vector<std::string>& StandInLog();
void StandInRecord(std::string call);
