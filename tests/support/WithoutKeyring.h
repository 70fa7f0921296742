#pragma once

// For tests of the path where no keyring answers: runs the current test again in a child process whose
// session bus does not exist, whatever the machine running the tests has. In the parent it checks that the
// child passed and answers true (the test then returns); inside the child it answers false and the test
// goes on.
bool rerunWithoutKeyring();
