#pragma once

#include <string>

// The account the server issued to this device (its id and password), kept in the platform's credential
// store under "userID" and "userPassWord". Main thread.

// The credentials part of a request body, read afresh from the store: empty without a stored account id,
// else "userid=" + id + "&pwd=" + password, both form-encoded (the password may be empty). An account
// that an older installation left in the user defaults moves into the credential store here, and
// leaves the user defaults.
std::string buildAccountQuery();
// The success handling of "User/CreatUser": body is the whole reply, "1#" + id + "#" + password. Stores
// the pair durably and sends "User/GetInfo", whose body then carries it. A reply without an id and a
// password field stores nothing and leaves an earlier pair as it is.
void saveAccountAndRequestInfo(const std::string& body);
