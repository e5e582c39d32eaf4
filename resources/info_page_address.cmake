# The information page's address stands in C++ and in the layout's quotes as it is: it may hold
# only characters that need no escaping there, and it must be the page the window promises.
function(rc4_check_info_page_address address)
    if(NOT address MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?/wiki/RC4$")
        message(FATAL_ERROR "RC4_INFO_PAGE_ADDRESS must be an http or https address whose path is "
                            "/wiki/RC4, with a host of letters, digits, '.' and '-' (and a port); "
                            "got '${address}'")
    endif()
endfunction()
