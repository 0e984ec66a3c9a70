#pragma once

// What the keyring store (keyring_helper_client.h) and its helper program
// zorvel-keyring (keyring_helper_main.cpp) say to each other over the
// helper's standard input and output: one JSON object per line each way,
// answers in the order of the requests. The helper ends when its input closes.
//
//   request  {"op":"read"|"write"|"delete","service":S,"key":K[,"value":V]}
//   answer   {"ok":true[,"value":V]}   done (a read brings the value)
//            {"notFound":true}         a read or delete of an absent key
//            {"error":"why"}           failed; never contains a value
//
// Values travel only over this pipe: never on the helper's command line, in
// its environment or in a log.
namespace KeyringProtocol {
#ifdef _WIN32
inline constexpr char helperName[] = "zorvel-keyring.exe";
#else
inline constexpr char helperName[] = "zorvel-keyring";
#endif
// Where the tests' helper is (their executables do not live beside it).
inline constexpr char helperVariable[] = "ZORVEL_KEYRING_HELPER";

inline constexpr char op[] = "op";
inline constexpr char service[] = "service";
inline constexpr char key[] = "key";
inline constexpr char value[] = "value";
inline constexpr char ok[] = "ok";
inline constexpr char notFound[] = "notFound";
inline constexpr char error[] = "error";

inline constexpr char opRead[] = "read";
inline constexpr char opWrite[] = "write";
inline constexpr char opDelete[] = "delete";
} // namespace KeyringProtocol
