#pragma once
// The failures of the game-data code. Every one is a std::runtime_error whose message says what was
// missing or wrong, so the start-up can log it and fall back to the shipped data.
#include <stdexcept>
#include <string>

namespace bb {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to the type asked for, or a document of the wrong shape.
class DataFormatError : public DataError {
 public:
  using DataError::DataError;
};

// A lookup on a table that has no row at the position it needs (an empty table, an empty id list).
class DataIndexOutOfRangeError : public DataError {
 public:
  using DataError::DataError;
};

// A lookup that must find a matching row and finds none.
class DataNoElementError : public DataError {
 public:
  using DataError::DataError;
};

// A lookup on a table that no loader set.
class DataMissingTableError : public DataError {
 public:
  using DataError::DataError;
};

// A value asked for as another type than the one it was first read as (the configuration array cache).
class DataTypeMismatchError : public DataError {
 public:
  using DataError::DataError;
};

// The same key twice where keys must be unique (sheet titles of a batch answer).
class DataDuplicateKeyError : public DataError {
 public:
  using DataError::DataError;
};

// A request to the spreadsheet service that got no usable answer. what() is the web facility's error text
// ("HTTP/1.1 403 Forbidden", or the connection failure); ServiceMessage() the service's own explanation
// from its JSON error body ("The caller does not have permission"), empty when there was none.
class SpreadsheetRequestError : public DataError {
 public:
  SpreadsheetRequestError(const std::string& error, long status, std::string serviceMessage)
      : DataError(error), statusCode(status), message(std::move(serviceMessage)) {}
  long StatusCode() const { return statusCode; }
  const std::string& ServiceMessage() const { return message; }

 private:
  long statusCode;
  std::string message;
};

}  // namespace bb
