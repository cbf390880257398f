#ifndef QBD_ERROR_H
#define QBD_ERROR_H

#include <exception>
#include <sstream>
#include <string>

namespace quendle_binary_data {

// The data-file library's only exception: one message text, thrown by value.
class qbd_error {
public:
    // The text is every non-null piece, in argument order, without separators.
    qbd_error(const char* err_msg_0, const char* err_msg_1 = nullptr,
              const char* err_msg_2 = nullptr, const char* err_msg_3 = nullptr,
              const char* err_msg_4 = nullptr, const char* err_msg_5 = nullptr,
              const char* err_msg_6 = nullptr, const char* err_msg_7 = nullptr)
    {
        for (const char* piece : {err_msg_0, err_msg_1, err_msg_2, err_msg_3, err_msg_4, err_msg_5,
                                  err_msg_6, err_msg_7})
            if (piece)
                _err_msg += piece;
    }

    // The text is everything written to err_msg so far.
    explicit qbd_error(std::ostringstream& err_msg) : _err_msg(err_msg.str()) {}

    std::string get_err_msg() const { return _err_msg; }

    // Puts the non-null pieces, in argument order, in front of the text.
    void prepend_to_err_msg(const char* err_msg_0, const char* err_msg_1 = nullptr,
                            const char* err_msg_2 = nullptr, const char* err_msg_3 = nullptr,
                            const char* err_msg_4 = nullptr, const char* err_msg_5 = nullptr,
                            const char* err_msg_6 = nullptr, const char* err_msg_7 = nullptr,
                            const char* err_msg_8 = nullptr, const char* err_msg_9 = nullptr)
    {
        std::string prefix;
        for (const char* piece : {err_msg_0, err_msg_1, err_msg_2, err_msg_3, err_msg_4, err_msg_5,
                                  err_msg_6, err_msg_7, err_msg_8, err_msg_9})
            if (piece)
                prefix += piece;
        _err_msg.insert(0, prefix);
    }

private:
    std::string _err_msg;
};

// Runs body and lets no exception but qbd_error leave it.  Any other
// exception (an allocation failure, say) ends the program at once, as an
// exception without a handler would, so that no caller's handler runs for it.
template <typename Body>
decltype(auto) qbd_errors_only(Body&& body)
{
    try {
        return body();
    } catch (const qbd_error&) {
        throw;
    } catch (...) {
        std::terminate();
    }
}

}  // namespace quendle_binary_data

#endif
