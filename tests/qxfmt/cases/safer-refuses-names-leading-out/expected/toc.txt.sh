line '1. Inside  1'
